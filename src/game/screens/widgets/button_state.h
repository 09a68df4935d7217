#pragma once

/// What a button that sells something asks for at the moment.
enum class ButtonState { Normal, NormalForVideo, Disabled, NormalForInterstitial };

enum class ButtonPressState { Down, Up };
