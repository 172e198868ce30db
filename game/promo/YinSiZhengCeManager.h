#pragma once

#include <string>
#include <vector>

#include "engine/network/HttpResponse.h"

namespace nubo {

// Fetches the privacy policy from the maker's server and keeps it, as plain lines each ended by a
// line feed, for the rest of the run. The policy box reads it with getYinSiNeiRong(); an empty
// text means nothing good has arrived yet.
class YinSiZhengCeManager {
public:
    static constexpr const char* kRequestTag = "http_yinsizhengce";
    static constexpr const char* kRequestPath = "/port/api/protocal?p_type=1";
    static constexpr const char* kParagraphEnd = "</p>";
    static constexpr const char* kLineBreak = "<br/>";
    static constexpr const char* kLogNeiRong = "http yinsizhengce neirong:%s";

    static YinSiZhengCeManager* getInstance();

    virtual ~YinSiZhengCeManager() = default;

    virtual std::string getYinSiNeiRong() const { return yinSiNeiRong_; }
    virtual void setYinSiNeiRong(const std::string& text);

    // Sends one policy request; every call sends a new one.
    void addYinSiHttp();
    // True while a request sent by addYinSiHttp() has not been answered; a poller that must not
    // pile requests up behind a server that never answers waits for this to clear.
    bool getIsRequesting() const { return requestsInFlight_ > 0; }
    // Handles a policy response; nullptr stands for a request that produced no response at all.
    void onResponseCallback(const HttpResponse* response);

    // Turns the policy HTML into plain lines and stores them.
    void decodeNeiRong(const std::string& html);
    // Splits at every delimiter; empty pieces between delimiters are kept, an empty tail is not.
    static std::vector<std::string> decodeNeiRongQie(const std::string& text,
                                                     const std::string& delimiter);
    // Removes tags and turns every character entity into one blank.
    static std::string decodeNeiRongQu(const std::string& line);

    // Back to a fresh launch: no text, nothing in flight. For tests, which drop the HTTP
    // client's requests unanswered between cases.
    void reset();

private:
    YinSiZhengCeManager() = default;

    std::string yinSiNeiRong_;
    int requestsInFlight_ = 0;
};

}  // namespace nubo
