#include "game/promo/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include <string_view>

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "game/frame/NuboData.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/PromoLogFormats.h"

namespace nubo {
namespace {

// The tag and entity passes below are each the single left-to-right scan equivalent to the
// repeated "find the first opener and the first closer, cut, start again" rule. Restarting from
// the front after every cut would make a line of many tags quadratic in its length; the scan keeps
// every line linear. Both rely on one invariant: the text already emitted holds neither the opener
// nor the closer, so the first of each in the whole line always lies in the unread rest.

// Tags: "<...>" is removed. When the first ">" comes before the first "<", the line is cut at
// that "<"; this covers a ">" right before the "<" too, so the pass always ends.
std::string removeTags(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t open = line.find('<', pos);
        std::size_t close = open == std::string_view::npos ? open : line.find('>', pos);
        if (close == std::string_view::npos) {
            out.append(line.substr(pos));
            return out;
        }
        out.append(line.substr(pos, open - pos));
        if (close < open) {
            return out;
        }
        pos = close + 1;
    }
}

// Entities: "&...;" becomes one blank. A ";" two or more bytes before the first "&" cuts the line
// at the "&" and leaves one blank. A ";" right before the "&" removes nothing and inserts a blank
// before the "&", after which that ";" stands two bytes before the "&": the next round cuts there
// and adds a second blank.
std::string replaceEntities(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t amp = line.find('&', pos);
        std::size_t semi = amp == std::string_view::npos ? amp : line.find(';', pos);
        if (semi == std::string_view::npos) {
            out.append(line.substr(pos));
            return out;
        }
        out.append(line.substr(pos, amp - pos));
        if (semi + 1 == amp) {
            out.append("  ");
            return out;
        }
        out.push_back(' ');
        if (semi < amp) {
            return out;
        }
        pos = semi + 1;
    }
}

}  // namespace

YinSiZhengCeManager* YinSiZhengCeManager::getInstance() {
    static YinSiZhengCeManager* instance = new YinSiZhengCeManager();
    return instance;
}

void YinSiZhengCeManager::setYinSiNeiRong(const std::string& text) {
    if (&text != &yinSiNeiRong_) {
        yinSiNeiRong_ = text;
    }
}

void YinSiZhengCeManager::addYinSiHttp() {
    ++requestsInFlight_;
    HttpClient::getInstance().get(NuboServerConfig::getInstance().urlFor(kRequestPath), kRequestTag,
                                  [](const HttpResponse& response) {
                                      YinSiZhengCeManager* manager = getInstance();
                                      if (manager->requestsInFlight_ > 0) {
                                          --manager->requestsInFlight_;
                                      }
                                      manager->onResponseCallback(&response);
                                  });
}

void YinSiZhengCeManager::reset() {
    yinSiNeiRong_.clear();
    requestsInFlight_ = 0;
}

void YinSiZhengCeManager::onResponseCallback(const HttpResponse* response) {
    if (response == nullptr || !response->succeeded) {
        Log::print(kLogHttpFail, response == nullptr ? "" : response->errorBuffer.c_str());
        return;
    }
    if (response->tag != kRequestTag) {
        return;
    }
    rapidjson::Document document;
    document.Parse(response->body.data(), response->body.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("data")) {
        return;
    }
    const rapidjson::Value& data = document["data"];
    if (!data.IsObject() || !data.HasMember("p_content") || !data["p_content"].IsString()) {
        return;
    }
    const rapidjson::Value& content = data["p_content"];
    std::string html(content.GetString(), content.GetStringLength());
    Log::print(kLogNeiRong, html.c_str());
    decodeNeiRong(html);
}

void YinSiZhengCeManager::decodeNeiRong(const std::string& html) {
    std::string text;
    text.reserve(html.size());
    for (const std::string& paragraph : decodeNeiRongQie(html, kParagraphEnd)) {
        for (const std::string& line : decodeNeiRongQie(paragraph, kLineBreak)) {
            text += decodeNeiRongQu(line);
            text += '\n';
        }
    }
    setYinSiNeiRong(text);
}

std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(const std::string& text,
                                                               const std::string& delimiter) {
    // The same cut as the run's string splitter, except that a text that yields no piece at
    // all (the empty text) still stands for one line.
    std::vector<std::string> pieces = NuboData::getStringVector(text, delimiter);
    if (pieces.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& line) {
    return replaceEntities(removeTags(line));
}

}  // namespace nubo
