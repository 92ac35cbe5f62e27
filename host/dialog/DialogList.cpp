/*
 * Keeps the entries in order, each in its own allocation, so a pointer to one entry stays valid
 * while others are inserted or removed.
 */
#include "DialogList.h"

ListEntry* DialogList::insert(int32_t index)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        return nullptr;
    auto entry = entries_.insert(entries_.begin() + index, std::make_unique<ListEntry>(*this));
    return entry->get();
}

bool DialogList::remove(int32_t index)
{
    if (index < 0 || index >= count())
        return false;
    // Destroys the entry, so pointers to it must not be used afterwards.
    entries_.erase(entries_.begin() + index);
    return true;
}

int32_t DialogList::indexOf(const LumoEntryRecord* entry) const
{
    // Compares addresses, not texts; equal texts remain distinct entries.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == entry)
            return static_cast<int32_t>(i);
    return -1;
}

// The first entry marked selected, or null when none is.
ListEntry* DialogList::selected()
{
    for (const auto& entry : entries_)
        if (entry->selected)
            return entry.get();
    return nullptr;
}
