#pragma once

#include <string>
#include <unordered_map>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace nubo {

// The fonts text is laid out with: the families installed on the machine (fontconfig), plus
// font files of the content pack registered on first use. Characters a family lacks (Chinese
// in a Latin face) come from whatever installed family has them. One Pango context serves
// every label; it renders unhinted with grey antialiasing and unrounded glyph positions, so
// the same text gives the same pixels on every machine with the same fonts.
class FontLibrary {
public:
    static FontLibrary& getInstance();

    PangoContext* context() const { return context_; }
    // The family a TrueType or OpenType file provides, registered on first use; empty (with one
    // log line) when the file is not a font.
    const std::string& familyOfFile(const std::string& path);

private:
    FontLibrary();

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    std::unordered_map<std::string, std::string> fileFamilies_;
};

}  // namespace nubo
