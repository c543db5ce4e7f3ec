/*
 * Registers the test network's and the panel's types, and resets the shared mediation object.
 */
#include "ads/ads_types.h"

#include "ads/advert_panel.h"
#include "ads/mediation.h"
#include "ads/test_network.h"

namespace ads {

void RegisterAdsTypes() {
    RegisterTestNetworkTypes();
    RegisterAdvertPanelTypes();
}

void ResetAdsStatics() {
    Mediation::Get().Reset();
}

}  // namespace ads
