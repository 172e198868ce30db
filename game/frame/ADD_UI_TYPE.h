#pragma once

namespace nubo {

// How a pop-up enters and leaves the screen.
enum ADD_UI_TYPE {
    ADD_UI_POP = 1,
};

}  // namespace nubo
