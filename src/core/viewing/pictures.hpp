#pragma once
// The picture and the media clip a recipe carries: attaching them (a copy
// lands in the cookbook folder), removing them, locking the picture window,
// and moving the picture options between a PictureRecord and the settings.
// Names read from a record are only ever joined to the cookbook folder when
// they are a plain file name, so a damaged or hand-edited record cannot point
// the program at a file elsewhere.
#include <optional>
#include <string>
#include <string_view>

#include "shell/prompter.hpp"
#include "shell/settings.hpp"
#include "store/cookbook.hpp"

namespace sap {

inline constexpr std::size_t kPictureNameLimit = 12;
inline constexpr std::size_t kMediaNameLimit = 30;

// picture_flags bits.
inline constexpr int kPictLocked = 1, kPictLastPage = 2, kPictThumbnail = 4, kPictScanned = 8,
                     kPictDirections = 16, kPictUserSize = 32, kPictPrintHeader = 64;

inline constexpr const char* kRemovePictureQuestion = "Do you want to remove the picture from the recipe?";
inline constexpr const char* kRemoveMediaQuestion = "Do you want to remove the media from the recipe?";
inline constexpr const char* kAttachPictureTitle = "Attach Picture To Recipe";
inline constexpr const char* kAttachMediaTitle = "Attach Media To Recipe";
inline constexpr const char* kLockedSuffix = " (Locked)";

// A name that can only mean a file directly inside the cookbook folder.
bool plain_file_name(std::string_view name);

// The trimmed picture name of a record; empty for none, a deleted slot or a
// name that is not a plain file name.
std::string picture_name(const PictureRecord& rec);
std::string media_name(const MediaRecord& rec);
bool is_locked(const PictureRecord& rec);

// Picture options of a record into the settings that mirror them, and back:
// the flags are rebuilt from the lock bit and the settings, the four packed
// sizes from the settings.
void take_picture_settings(const PictureRecord& rec, Settings& s);
void store_picture_settings(const Settings& s, PictureRecord& rec);

// The record a newly attached picture gets: its name, flags 0, the window at
// 0, 0, 4000 x 4000 and the packed sizes of the current settings.
PictureRecord attached_picture_record(const std::string& name, const Settings& s);

// Attaches the file at `source` as record r's picture or clip. A name over
// the limit (or one that is no plain file name) is refused before anything
// changes and the message to show is returned. Otherwise the record is
// written and the file is copied into the cookbook folder under its own name
// unless it already is that file.
std::optional<Message> attach_picture(Cookbook& book, int r, const std::string& source, const Settings& s);
std::optional<Message> attach_media(Cookbook& book, int r, const std::string& source);
// Back to no picture (the defaults of a fresh slot) / no clip.
void remove_picture(Cookbook& book, int r);
void remove_media(Cookbook& book, int r);
// Flips the lock bit and writes the record; true when now locked.
bool toggle_picture_lock(Cookbook& book, int r);

// The picture window's caption: the name, " (Locked)" when locked, and for a
// scanned recipe " - " and the recipe name.
std::string picture_caption(const PictureRecord& rec, std::string_view recipe_name);

// Copies a file into `dest` through a temporary file and a rename; false with
// `error` set when it cannot.
bool copy_file_safely(const std::string& source, const std::string& dest, std::string& error);

} // namespace sap
