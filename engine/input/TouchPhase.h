#pragma once

namespace nubo {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace nubo
