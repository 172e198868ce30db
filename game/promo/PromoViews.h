#pragma once

namespace nubo {

// Puts the cross-promotion and policy pop-ups (consent view, exit dialog, more-games button) into
// the frame hooks and their content needs into the content catalog.
void registerPromoViews();

}  // namespace nubo
