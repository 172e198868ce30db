/*
 * Sets up the one Pango font map and context that text is laid out with, and turns font file paths
 * into family names Pango can look up. A file is read and added to fontconfig once; the answer
 * stays in fileFamilies_, failures included. The font map and the context are both told about a
 * new face before its family is returned, so the next layout can find it.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "engine/base/Log.h"

namespace nubo {

FontLibrary& FontLibrary::getInstance() {
    // Never freed: Pango and fontconfig keep their caches for the whole process anyway.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

const std::string& FontLibrary::familyOfFile(const std::string& path) {
    if (auto found = fileFamilies_.find(path); found != fileFamilies_.end()) {
        return found->second;
    }
    // The entry is made before the file is read, so a failing file leaves an empty family behind
    // and is neither read nor logged again. The returned reference survives later insertions,
    // since unordered_map does not move its elements.
    std::string& family = fileFamilies_[path];
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    int faces = 0;
    FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &faces);
    FcChar8* name = nullptr;
    if (pattern == nullptr || FcPatternGetString(pattern, FC_FAMILY, 0, &name) != FcResultMatch ||
        !FcConfigAppFontAddFile(FcConfigGetCurrent(), file)) {
        Log::print("label: cannot read font %s", path.c_str());
    } else {
        // The name points into the pattern, so it is copied before the pattern is destroyed below.
        family = reinterpret_cast<const char*>(name);
        // The font map reads the fontconfig configuration once; tell it about the new face.
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
        pango_context_changed(context_);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return family;
}

}  // namespace nubo
