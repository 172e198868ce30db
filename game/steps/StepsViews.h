#pragma once

namespace nubo {

// Puts the step views (home, map, spa, basket weaving) and their content needs into the scene table
// and the content catalog.
void registerStepsViews();

}  // namespace nubo
