#pragma once
// The field book: every measurement recorded with REC, as a surveyor books it, and its export as
// CSV and JSON.
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/result.h"
#include "survey/instrument.h"
#include "survey/reduction.h"

namespace survexa::field {

struct Record {
    std::string point;
    survey::Face face = survey::Face::Left;
    survey::Observation observation;  // HAR and ZA in degrees, SD in metres (0: no distance)
    double instrumentHeight = 0.0;    // as entered
    double targetHeight = 0.0;        // as entered
    double time = 0.0;                // seconds since the task began
    // What the grader knows about the pointing: how far the sight lay off the prism's centre,
    // arc seconds, positive when below it.
    double offPrism = 0.0;
};

const char* faceName(survey::Face face);  // "FL" or "FR"

// "point,face,HAR,ZA,SD,IH,TH,time" and one line a record, angles as the display writes them.
std::string toCsv(const std::vector<Record>& records);
// An array of objects with the same fields, angles in degrees as numbers.
std::string toJson(const std::vector<Record>& records);

}  // namespace survexa::field
