#pragma once

/// Registers the advert notice, the developers' panel and the notification service.
void RegisterExtraTypes();
