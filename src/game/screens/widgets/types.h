/*
 * Declares the call that registers the widget types by name.
 */
#pragma once

void RegisterWidgetTypes();
