#pragma once

#include <string>

/// The player's small settings, kept in the persistent data folder. Main thread only.
/// A change is written by the next frame and at a reset. A getter gives its fallback for a value of another type.
/// A damaged file is set aside with a warning, and the preferences start empty.
namespace engine::Preferences {

int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = {});

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

/// Writes now. A failure is logged, and the values stay in force for this run.
void Save();

}  // namespace engine::Preferences
