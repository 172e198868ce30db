#pragma once

namespace nubo {

// Puts the dress-up, decoration, show and trophy views, the screenshot view and the trophy
// celebration into the scene table, the frame hooks and the trophy manager, and their content needs
// into the content catalog.
void registerDressupViews();

}  // namespace nubo
