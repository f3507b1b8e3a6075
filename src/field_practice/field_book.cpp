/*
 * Turns the field book's records into text for export: CSV with angles as the display shows them,
 * and JSON with plain numbers. Both walk the records in the order given, share faceName for the
 * face and treat an SD of 0 as no distance. Nothing is written to disk here: the caller gets the
 * whole text back.
 */
#include "field_practice/field_book.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "survey/angle.h"

namespace survexa::field {

const char* faceName(survey::Face face) { return face == survey::Face::Left ? "FL" : "FR"; }

std::string toCsv(const std::vector<Record>& records) {
    std::string out = "point,face,HAR,ZA,SD,IH,TH,time\n";
    char line[256];
    for (const Record& r : records) {
        std::snprintf(
            line, sizeof line, "%s,%s,%s,%s,%s,%s,%s,%.1f\n", r.point.c_str(), faceName(r.face),
            survey::formatDisplayAngle(r.observation.har).c_str(), survey::formatDisplayAngle(r.observation.za).c_str(),
            r.observation.sd > 0 ? survey::formatMetres(r.observation.sd).c_str() : "",
            survey::formatMetres(r.instrumentHeight).c_str(), survey::formatMetres(r.targetHeight).c_str(), r.time);
        out += line;
    }
    return out;
}

std::string toJson(const std::vector<Record>& records) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Record& r : records) {
        // A missing distance becomes null instead of 0, so a reader of the JSON can tell an
        // angles-only record.
        list.push_back({{"point", r.point},
                        {"face", faceName(r.face)},
                        {"HAR", r.observation.har},
                        {"ZA", r.observation.za},
                        {"SD", r.observation.sd > 0 ? nlohmann::ordered_json(r.observation.sd) : nullptr},
                        {"IH", r.instrumentHeight},
                        {"TH", r.targetHeight},
                        {"time", r.time}});
    }
    return list.dump(2) + "\n";
}

}  // namespace survexa::field
