#pragma once

namespace nubo {

// Key codes as the platform reports them; the back/escape key is 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
};

}  // namespace nubo
