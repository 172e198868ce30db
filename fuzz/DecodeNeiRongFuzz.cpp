#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/promo/YinSiZhengCeManager.h"

namespace {

// The cleaning rule written the slow, obvious way: find the first opener and the first closer,
// cut, and start again from the front. The game's single-scan version must agree with it on every
// input.
std::string cleanByRestarting(std::string line) {
    while (true) {
        std::size_t l = line.find('<');
        std::size_t g = line.find('>');
        if (l == std::string::npos || g == std::string::npos) {
            break;
        }
        if (g > l) {
            line.erase(l, g - l + 1);
        } else {
            line.erase(l);
        }
    }
    while (true) {
        std::size_t a = line.find('&');
        std::size_t s = line.find(';');
        if (a == std::string::npos || s == std::string::npos) {
            break;
        }
        if (s > a) {
            line.erase(a, s - a + 1);
        } else if (s + 1 < a) {
            line.erase(a);
        }
        line.insert(a, 1, ' ');
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nubo::YinSiZhengCeManager::getInstance()->decodeNeiRong(text);
    std::string decoded = nubo::YinSiZhengCeManager::getInstance()->getYinSiNeiRong();
    if (decoded.empty() || decoded.back() != '\n') {
        std::abort();
    }
    if (nubo::YinSiZhengCeManager::decodeNeiRongQu(text) != cleanByRestarting(text)) {
        std::abort();
    }
    return 0;
}
