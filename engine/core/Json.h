#pragma once
// A minimal JSON object writer for trace lines and data files.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Appends s to out as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view s);

class JsonObject {
public:
    JsonObject& Str(std::string_view key, std::string_view value);
    JsonObject& Num(std::string_view key, double value);
    JsonObject& Int(std::string_view key, long long value);
    JsonObject& Bool(std::string_view key, bool value);
    // value must already be valid JSON text.
    JsonObject& Raw(std::string_view key, std::string_view json);
    JsonObject& NumArray(std::string_view key, const std::vector<double>& values);
    std::string str() const { return body_.empty() ? "{}" : "{" + body_ + "}"; }
    const std::string& body() const { return body_; }

private:
    void Key(std::string_view key);
    std::string body_;
};

// Formats a number the short way: integers without a fraction, others with up
// to 6 significant decimals.
std::string FormatJsonNumber(double v);

}  // namespace engine
