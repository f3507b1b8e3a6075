#pragma once
// The four scenes, loaded by name.
namespace survexa {
inline constexpr const char* kStartScene = "StartSceneTS";
inline constexpr const char* kPracticalScene = "PracticalSceneTS";
inline constexpr const char* kPartsScene = "PartsTS";
inline constexpr const char* kFinishScene = "FinishSceneTS";
inline constexpr const char* kFieldPracticeScene = "FieldPracticeTS";
}  // namespace survexa
