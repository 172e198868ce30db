#pragma once

namespace nubo {

// Puts what the interaction toolkit itself loads (page dots, drag streak, hint hands, pick-up
// sound) into the content catalog.
void registerToolkitContent();

}  // namespace nubo
