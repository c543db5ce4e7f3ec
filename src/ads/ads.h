// The advertising mediation package: interstitials and rewarded videos from a test network configured by
// data/ads.json, consent kept in the preferences, callbacks on the main loop.
#pragma once

#include "ads/ads_types.h"
#include "ads/advert_panel.h"
#include "ads/mediation.h"
#include "ads/test_network.h"
