#pragma once

namespace nubo {

// Fills the scene table, the frame hooks and the content catalog with every subsystem's views.
// Whatever launches the game calls it once before NuboApp::applicationDidFinishLaunching;
// calling it again registers the same views again.
void registerGameViews();

}  // namespace nubo
