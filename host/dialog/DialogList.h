// The entry list of a drop-down list item: entries in order, each with its
// text, a 32-bit user value and whether it is the selected one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LumoSuites.h"

struct LumoListRecord {};
struct LumoEntryRecord {};

class DialogItem;
class DialogList;

class ListEntry : public LumoEntryRecord {
public:
    explicit ListEntry(DialogList& list) : list(list) {}

    DialogList& list;
    std::string text;
    uint32_t userData = 0;
    bool selected = false;
};

class DialogList : public LumoListRecord {
public:
    explicit DialogList(DialogItem& owner) : owner(owner) {}

    DialogItem& owner;

    // index -1 or the count appends; null for any other index outside the list.
    ListEntry* insert(int32_t index);
    // False when there is no entry at index.
    bool remove(int32_t index);
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    ListEntry& at(int32_t index) { return *entries_[static_cast<size_t>(index)]; }
    // -1 for an entry of another list.
    int32_t indexOf(const LumoEntryRecord* entry) const;
    ListEntry* selected();

private:
    std::vector<std::unique_ptr<ListEntry>> entries_;
};
