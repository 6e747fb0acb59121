// SPDX-License-Identifier: GPL-3.0-or-later
// A window's kept choices, read back and written.
#include "ui/kept_choices.h"

#include <optional>
#include <string>

#include "store/user_files.h"

namespace {

// RestoreChoices checks a box for any kept text except "no". A hand-edited "YES" or "1" therefore
// still checks it.
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";
// A kept choice is a few characters; more is no choice of a window's.
constexpr std::size_t kLongestKeptText = 64;

// The list's item whose text is `text`, when there is one.
std::optional<int> ItemNamed(const gtkpp::DropDownList& list, const std::string& text) {
    // The first item whose text matches wins. Where two items share a text, the earlier index is
    // restored.
    const std::vector<std::string> items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            return static_cast<int>(i);
        }
    }
    // With no match, RestoreChoices leaves the list's chosen item as it was.
    return std::nullopt;
}

// The chosen item's text.
std::string ChosenItem(const gtkpp::DropDownList& list) {
    const std::vector<std::string> items = list.Items();
    // An index outside the items, such as -1 when nothing is chosen, is written as empty text.
    const int index = list.ItemIndex();
    return index >= 0 && index < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(index)]
               : std::string();
}

}  // namespace

void RestoreChoices(const std::vector<KeptChoice>& choices, const char* file, const char* group) {
    // The file is read once for the whole table. A missing or unreadable file yields no keys, so
    // every control is left alone.
    const Settings kept = ReadSettings(UserConfigFolder(), file, group);
    for (const KeptChoice& choice : choices) {
        const auto found = kept.find(choice.key);
        // A missing key, or a value longer than 64 characters, leaves that control as the layout
        // made it.
        if (found == kept.end() || found->second.size() > kLongestKeptText) {
            continue;
        }
        const std::string& text = found->second;
        // Only the first non-null control of a row is used. A row with none is skipped.
        if (choice.edit) {
            choice.edit->SetText(text);
        } else if (choice.list) {
            if (const std::optional<int> item = ItemNamed(*choice.list, text)) {
                choice.list->SetItemIndex(*item);
            }
        } else if (choice.check) {
            choice.check->SetChecked(text != kNo);
        }
    }
}

void KeepChoices(const std::vector<KeptChoice>& choices, const char* file, const char* group) {
    Settings values;
    for (const KeptChoice& choice : choices) {
        // Every row's key is written, even a row with no control, which gets empty text. With
        // duplicate keys the later row wins.
        values[choice.key] = choice.edit    ? choice.edit->Text()
                             : choice.list  ? ChosenItem(*choice.list)
                             : choice.check ? std::string(choice.check->Checked() ? kYes : kNo)
                                            : std::string();
    }
    WriteSettings(UserConfigFolder(), file, group, values);
}
