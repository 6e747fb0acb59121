// SPDX-License-Identifier: GPL-3.0-or-later
// The user's cache and settings folders, whole-file writes and reads, and key file groups.
#include "store/user_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kProgramFolder = "linkwise";
// Settings are a few short lines; anything larger is not ours.
constexpr size_t kSettingsMaxBytes = 64 * 1024;

// An absolute value of `variable` wins. An unset, empty or relative value falls back to HOME,
// since an empty value fails the '/' test at its terminating NUL. For example, with XDG_CACHE_HOME
// unset and HOME=/home/u, the cache folder is /home/u/.cache/linkwise.
std::string UserFolder(const char* variable, const char* underHome) {
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') {
        return std::string(set) + "/" + kProgramFolder;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/" + underHome + "/" + kProgramFolder;
    }
    return {};
}

// Owns one GKeyFile and frees it when it leaves scope, so each early return in ReadSettings and
// WriteSettings releases it.
struct KeyFile {
    GKeyFile* file = g_key_file_new();
    ~KeyFile() { g_key_file_free(file); }
};

}  // namespace

std::string UserCacheFolder() {
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

std::string UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

bool WriteFileWhole(const std::string& folder, const std::string& name, std::string_view bytes,
                    Durability durability) {
    // A '/' would reach another folder, and a leading '.' also refuses "." and "..".
    if (folder.empty() || name.empty() || name[0] == '.' || name.find('/') != std::string::npos) {
        return false;
    }
    // New folders get mode 0700; a folder that already exists counts as success and keeps its
    // mode.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        return false;
    }
    const std::string path = folder + "/" + name;
    // GLib writes a new file beside the old one, syncs it when asked and renames it over the old.
    const GFileSetContentsFlags flags =
        durability == Durability::OnDisk
            ? static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                 G_FILE_SET_CONTENTS_DURABLE)
            : G_FILE_SET_CONTENTS_CONSISTENT;
    GError* error = nullptr;
    const gboolean written = g_file_set_contents_full(
        path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), flags, 0644, &error);
    // Callers only see the boolean, so the error's details are dropped, but its memory is freed.
    if (error) {
        g_error_free(error);
    }
    return written;
}

std::optional<std::string> ReadFileWhole(const std::string& path, size_t maxBytes) {
    // Without blocking: a named pipe put in the file's place must not stop the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    struct stat status;
    // The checks use the open descriptor, so they apply to the very file that is read; a file over
    // the limit is refused before any byte is read.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<unsigned long long>(status.st_size) <= maxBytes) {
        std::string bytes;
        char buffer[8192];
        ssize_t got = 0;
        while ((got = read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= maxBytes) {
            bytes.append(buffer, static_cast<size_t>(got));
        }
        // got is 0 only at end of file, so a read error yields nothing. The size check catches a
        // file that grew after fstat: with maxBytes 10 and 20 bytes read in one go, the loop ends
        // at end of file but nothing is returned.
        if (got == 0 && bytes.size() <= maxBytes) {
            content = std::move(bytes);
        }
    }
    close(fd);
    return content;
}

Settings ReadSettings(const std::string& folder, const std::string& name,
                      const std::string& group) {
    Settings settings;
    // An empty folder means there is no user folder; without this check the path would become
    // "/name" at the root.
    if (folder.empty()) {
        return settings;
    }
    const auto bytes = ReadFileWhole(folder + "/" + name, kSettingsMaxBytes);
    KeyFile keys;
    if (!bytes || !g_key_file_load_from_data(keys.file, bytes->data(), bytes->size(),
                                             G_KEY_FILE_NONE, nullptr)) {
        return settings;
    }
    // names is null when the group is missing, which the loop's first test covers.
    gchar** names = g_key_file_get_keys(keys.file, group.c_str(), nullptr, nullptr);
    for (gchar** key = names; key && *key; ++key) {
        gchar* value = g_key_file_get_string(keys.file, group.c_str(), *key, nullptr);
        if (value) {
            settings[*key] = value;
            g_free(value);
        }
    }
    g_strfreev(names);
    return settings;
}

bool WriteSettings(const std::string& folder, const std::string& name, const std::string& group,
                   const Settings& settings) {
    KeyFile keys;
    for (const auto& [key, value] : settings) {
        g_key_file_set_string(keys.file, group.c_str(), key.c_str(), value.c_str());
    }
    gsize length = 0;
    gchar* data = g_key_file_to_data(keys.file, &length, nullptr);
    // A null result from GLib gives false without touching the disk.
    const bool written =
        data && WriteFileWhole(folder, name, std::string_view(data, length), Durability::Handed);
    g_free(data);
    return written;
}

std::optional<std::string> ReadCacheFile(const std::string& name, size_t maxBytes) {
    const std::string folder = UserCacheFolder();
    // The same guard as in ReadSettings: with no folder there is no read.
    if (folder.empty()) {
        return std::nullopt;
    }
    return ReadFileWhole(folder + "/" + name, maxBytes);
}
