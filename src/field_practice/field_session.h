#pragma once
// One learner's field practice: the site, the task in hand, the instrument as it stands there
// (pointing, face, tilt, what was entered into it), the pole, the field book and the result.
// No scene: the field practice scene shows this state and feeds its pointing in, so that the
// same figures come out whether the instrument is turned by touch, by its screws or by a script.
//
// Sections: site and task; the instrument; the keys; the pole; results.
#include <optional>
#include <string>
#include <vector>

#include "field_practice/field_book.h"
#include "survey/grading.h"
#include "survey/setting_out.h"
#include "survey/site.h"
#include "survey/total_station.h"

namespace survexa::field {

// One row of a result page: the learner's figure beside the truth and their difference.
struct ResultRow {
    std::string label;
    std::string yours;
    std::string truth;
    std::string difference;
};

// The name the pole goes by while it is carried about for setting out.
inline constexpr const char* kFreePole = "pole";

class FieldSession {
public:
    // ---- site and task ----
    // A new site: the instrument stands unlevelled again and the book is cleared. False (and
    // nothing changed) for a number outside 1 to 99999999.
    bool setSite(std::uint64_t number);
    void newSite() { setSite(survey::nextSiteNumber(m_site.number)); }
    const survey::Site& site() const { return m_site; }
    bool hasSite() const { return m_site.number != 0; }
    // Starts a task afresh on this site: the pole on its first point, nothing entered, an empty
    // book; the tilt left by levelling stays.
    void startTask(survey::Task task);
    survey::Task task() const { return m_task; }
    const survey::ErrorsInForce& errorsInForce() const { return m_errors; }
    void setErrorsInForce(const survey::ErrorsInForce& errors) { m_errors = errors; }
    double taskTime() const { return m_time; }
    void advance(double seconds) { m_time += seconds; }

    // ---- the instrument ----
    survey::TotalStation instrument() const;
    const survey::Circles& circles() const { return m_circles; }
    // The pointing as the 3D alidade and telescope stand. The last distance stays on the
    // display while the instrument turns, as on a real one; it lapses when the pole moves.
    void setCircles(const survey::Circles& circles);
    survey::Face face() const { return survey::faceOf(m_circles); }
    survey::Display display() const;
    const survey::Tilt& tilt() const { return m_tilt; }
    void setTilt(const survey::Tilt& tilt) { m_tilt = tilt; }
    survey::Compensator compensator() const { return m_compensator; }
    void setCompensator(survey::Compensator compensator) { m_compensator = compensator; }
    // Whether heights are reduced with the earth-curvature and refraction correction (on by default).
    survey::EarthCorrection earthCorrection() const { return m_earth; }
    void setEarthCorrection(survey::EarthCorrection earth) { m_earth = earth; }
    // The foot screws: A and B together tilt the instrument along its frame's east axis, the
    // third screw along the north axis, by arc seconds a step.
    void turnFootScrews(double eastArcsec, double northArcsec);
    bool levelled(const survey::Tolerances& tolerances) const { return m_tilt.total() <= tolerances.levelArcsec; }

    // ---- the keys ----
    // MEAS: the slope distance when the crosshair lies on the prism; false and the signal lost
    // otherwise.
    bool measure();
    bool signalLost() const { return m_signalLost; }
    // MEAS refused: the compensator cannot take up the tilt (beyond 4').
    bool tiltOutOfRange() const { return m_tiltOutOfRange; }
    std::optional<double> lastDistance() const { return m_distance; }
    // REC: books the current pointing with the last distance.
    const Record& record();
    const std::vector<Record>& fieldBook() const { return m_book; }
    // FACE: the alidade turns by half a turn and the telescope plunges.
    void transit();
    // STN: the station's coordinates from the site sheet (not in resection, where they are sought).
    void enterStation();
    // IH: the instrument height measured with the tape; TH: the height read off the pole.
    void enterInstrumentHeight();
    void enterTargetHeight();
    // BS: the circle is set so that the pointing reads the backsight's bearing from the entered
    // station; false before the station is entered.
    bool orientOnBacksight();
    bool stationEntered() const { return m_stationEntered; }
    double instrumentHeightEntered() const { return m_ihEntered; }
    double targetHeightEntered() const { return m_thEntered; }
    bool oriented() const { return m_oriented; }
    // The gun sight: points roughly on the pole's prism (a few minutes off).
    void aimRoughly();
    // Fine pointing on the prism's centre when it is in the telescope's field; false otherwise.
    bool finePoint();
    // The set-out differences for the last measurement (angle only before one).
    survey::SetOutDifferences setOutDifferences() const;

    // ---- the pole ----
    // The task's points in order, and which the pole stands on (for setting out, its ground
    // point is free).
    std::vector<survey::SitePoint> taskPoints() const;
    const std::string& poleOn() const { return m_poleOn; }
    const survey::Point& poleGround() const { return m_poleGround; }
    survey::Point prismCentre() const;
    // The pole goes to the task's next point (back to the first after the last).
    void nextPoint();
    // Setting out: the pole is carried by metres east and north (only while it is not on a point).
    void movePole(double east, double north);

    // ---- results ----
    // Grades the task from the book and what was entered, against the site's truth.
    survey::Grade finish(const survey::Tolerances& tolerances);
    const std::optional<survey::Grade>& grade() const { return m_grade; }
    const std::vector<ResultRow>& resultRows() const { return m_rows; }

    // ---- replay ----
    // Everything a task's grade rests on besides the site, the errors in force and the book:
    // what was entered, where the instrument pointed and where the pole stood when it ended.
    struct TaskState {
        survey::Circles circles;
        survey::Tilt tilt;
        survey::Compensator compensator = survey::Compensator::On;
        survey::EarthCorrection earth = survey::EarthCorrection::On;
        double harOffset = 0.0;
        bool stationEntered = false;
        double instrumentHeight = 0.0;
        double targetHeight = 0.0;
        bool oriented = false;
        survey::Face orientedFace = survey::Face::Left;
        survey::Point freePole;
        std::string poleOn;
        survey::Point poleGround;
        double time = 0.0;
    };
    TaskState taskState() const;
    // Puts a task of this site back as it ended, so that finish() grades it again.
    void restoreTask(survey::Task task, const survey::ErrorsInForce& errors, const TaskState& state,
                     std::vector<Record> book);

private:
    survey::StationSetup enteredSetup() const;
    survey::Conduct conduct(double distance, double za, bool bothFaces, double offPrism) const;
    // The records of a point, the mean of face left and face right where both were booked.
    std::optional<survey::Observation> booked(const std::string& point, bool* bothFaces = nullptr,
                                              double* offPrism = nullptr) const;
    survey::Grade gradeObservation(const survey::Tolerances& tolerances);
    survey::Grade gradeSettingOut(const survey::Tolerances& tolerances);
    survey::Grade gradeResection(const survey::Tolerances& tolerances);
    survey::Grade gradeTwoFace(const survey::Tolerances& tolerances);

    survey::Site m_site;
    survey::Task m_task = survey::Task::Levelling;
    survey::ErrorsInForce m_errors;
    double m_time = 0.0;
    survey::Circles m_circles;
    survey::Tilt m_tilt;
    survey::Compensator m_compensator = survey::Compensator::On;
    survey::EarthCorrection m_earth = survey::EarthCorrection::On;
    double m_harOffset = 0.0;
    bool m_stationEntered = false;
    double m_ihEntered = 0.0;
    double m_thEntered = 0.0;
    bool m_oriented = false;
    survey::Face m_orientedFace = survey::Face::Left;
    survey::Point m_freePole;          // setting out: where the pole was left
    std::optional<double> m_distance;  // the last MEAS, while the sight stays on that prism
    std::optional<survey::Observation> m_measured;
    bool m_signalLost = false;
    bool m_tiltOutOfRange = false;
    std::vector<Record> m_book;
    std::string m_poleOn;
    survey::Point m_poleGround;
    std::optional<survey::Grade> m_grade;
    std::vector<ResultRow> m_rows;
};

}  // namespace survexa::field
