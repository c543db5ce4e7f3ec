// Flight navigation: flying agents whose brain's move requests are flown along capsule-checked paths.
#pragma once

#include "flight/flight_area.h"
#include "flight/flight_navigation.h"
#include "flight/flight_navigator.h"
#include "flight/flight_types.h"
