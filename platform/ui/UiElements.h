#pragma once
/// UI on a 1080 × 1920 reference canvas, scaled to the window: every element in one include.

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
