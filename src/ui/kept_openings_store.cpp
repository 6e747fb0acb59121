// SPDX-License-Identifier: GPL-3.0-or-later
// Kept openings in the user's cache folder.
#include "ui/kept_openings_store.h"

#include "store/user_files.h"

bool KeepOpenings(const KeptOpenings& kept) {
    const auto name = KeptOpeningsFileName(kept.result.from, kept.result.to, kept.result.span);
    return name && WriteFileWhole(UserCacheFolder(), *name, KeptOpeningsText(kept));
}

std::optional<KeptOpenings> KeptOpeningsFor(const LocatorArea& from, const LocatorArea& to,
                                            int span) {
    const auto name = KeptOpeningsFileName(from, to, span);
    const auto text = name ? ReadCacheFile(*name, kKeptOpeningsMaxBytes) : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    auto kept = ReadKeptOpenings(*text);
    // A file copied or renamed under another name holds other areas: not these.
    if (!kept || kept->result.from != from || kept->result.to != to || kept->result.span != span) {
        return std::nullopt;
    }
    return kept;
}
