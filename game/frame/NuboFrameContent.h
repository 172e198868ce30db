#pragma once

namespace nubo {

// Puts what the frame itself loads (logo, loading cover, banner strip, button bar, stars,
// pop-up backdrop, click sound, sparkles) into the content catalog.
void registerFrameContent();

}  // namespace nubo
