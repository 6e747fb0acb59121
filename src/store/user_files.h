// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files in the user's folders: where the cache and the settings live (XDG's
// rules), a file written whole or not at all, a small file read whole, and a group of settings in
// a GLib key file. A folder or file that cannot be written or read is answered with false or
// nothing, never an exception or a dialog: keeping is a convenience. Nothing here knows what the
// files hold.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// $XDG_CACHE_HOME/linkwise, or ~/.cache/linkwise when that is unset, empty or relative; empty when
// there is no home folder either. The same for $XDG_CONFIG_HOME and ~/.config.
std::string UserCacheFolder();
std::string UserConfigFolder();

// How far a write must have gone when WriteFileWhole returns.
enum class Durability {
    // On the disk, as far as the system can tell: it survives a power cut too. Costs a sync.
    OnDisk,
    // Handed to the system: a crash or a kill of the program cannot lose it, a power cut may
    // (the old file or nothing stays then, never half of the new). For writes on every keystroke.
    Handed,
};

// Writes `bytes` as `folder`/`name`, making the folder when it is missing: into a new file that
// then replaces the old one, so a crash or a kill leaves the old file or the new one, never half
// of either. `name` must be a plain file name (no '/', not starting with '.'). False when anything
// failed; the old file is then as it was.
bool WriteFileWhole(const std::string& folder, const std::string& name, std::string_view bytes,
                    Durability durability = Durability::OnDisk);

// The whole of a regular file of at most `maxBytes`; nothing when it is missing, unreadable, no
// regular file or larger.
std::optional<std::string> ReadFileWhole(const std::string& path, size_t maxBytes);

// ReadFileWhole of the file `name` in the user's cache folder; nothing without such a folder.
std::optional<std::string> ReadCacheFile(const std::string& name, size_t maxBytes);

// The keys and values of one group of a key file. Reading a missing or spoilt file gives none;
// writing replaces the file with that group alone, handed to the system (Durability::Handed).
using Settings = std::map<std::string, std::string>;
Settings ReadSettings(const std::string& folder, const std::string& name, const std::string& group);
bool WriteSettings(const std::string& folder, const std::string& name, const std::string& group,
                   const Settings& settings);
