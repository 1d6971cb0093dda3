// PhotoAlbum: the photos of the characters, PNG files in the data folder's "Photos/" named
// "<Character>_<YYYY-MM-DD>_<HH-MM-SS>.png" (local time); a second photo within the same second
// gets "_2", "_3"... so none replaces another. Names sort by time, so the album needs no index.
#pragma once

#include <string>
#include <vector>

namespace PhotoAlbum {

inline constexpr const char* kFolder = "Photos";
// A photo keeps the layers below this one: the background, the character and its clothes. From
// it up come the bonus target (Items), what is being dragged (Drag, Top) and the interface (UI).
inline constexpr const char* kFirstLayerLeftOut = "Items";

// The file name a photo of `character` taken at `stamp` ("YYYY-MM-DD_HH-MM-SS") gets in
// `folder`: the first of "<character>_<stamp>.png", "..._2.png", ... not yet there.
std::string FreeName(const std::string& folder, const std::string& character, const std::string& stamp);
// Takes the photo now: the main camera's view without the interface, written (atomically) as a
// PNG. The full path, or empty with a log line when the run draws nothing or the write failed.
std::string Take(const std::string& character);
// The paths of `character`'s last `count` photos, newest first.
std::vector<std::string> Latest(const std::string& character, int count);

}  // namespace PhotoAlbum
