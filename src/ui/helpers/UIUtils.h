#pragma once

// The shared helpers of every window, one header per concern. Include only the ones you use; this one is for the
// patch module and the developer console, which reach all of them.
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/GuideLogs.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Layout.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/helpers/Unlocks.h"
