#include "ads/ads_types.h"

namespace ads {

void RegisterAdsTypes() {}

void ResetAdsStatics() {}

}  // namespace ads
