// One HDU header as the structure checks read it, and as CFITSIO is then
// given it: 80-character cards up to END. CFITSIO 4.2.0 names a card by
// what it holds up to the first blank or '=' (and by the words behind
// HIERARCH), finds keywords whatever their case, takes the first match
// from where it last read, and reads a value behind any '='. So every card
// that CFITSIO or the check interprets must be written in the one
// canonical form and only once, or the header cannot be trusted; every
// other card that is not canonical is given to CFITSIO blank, so that it
// can read nothing the check did not.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HeaderCards {
public:
    static constexpr size_t cardLength = 80;

    enum class Value { missing, valid, invalid };

    // Takes one card; answers true when it is the END card, in any form
    // CFITSIO takes for one.
    bool add(const char* card);
    // Whether every card that is interpreted is canonical and the only one
    // of its name.
    bool readsOneWay() const { return oneWay_; }
    // The cards taken so far as CFITSIO is to read them.
    const std::string& served() const { return served_; }

    bool has(const std::string& keyword) const { return cards_.count(keyword) != 0; }
    // Whether the header's first cards carry these keywords, in this order.
    bool leadsWith(const std::vector<const char*>& keywords) const;
    // An integer written as one: an optional sign and at most as many
    // characters as a fixed-format value field holds.
    Value integer(const std::string& keyword, int64_t& value) const;
    // An integer or a real number, in the same field.
    Value number(const std::string& keyword) const;
    // A quoted string, without its trailing blanks.
    Value text(const std::string& keyword, std::string& value) const;
    Value logical(const std::string& keyword, bool& value) const;

    // The kept keywords that start with prefix and end in a number.
    template <typename Visit>
    void forEachIndexed(const std::string& prefix, Visit visit) const;

private:
    // The value field of a kept card, or nothing when it has no value.
    const std::string* valueField(const std::string& keyword) const;

    // Every interpreted keyword, by its canonical name, to the card's columns 11 to 80.
    std::map<std::string, std::string> cards_;
    std::vector<std::string> leading_;  // the keywords of the first cards, in order
    std::string served_;
    bool oneWay_ = true;
};

// The digits behind prefix, when keyword is prefix followed by a number
// from 1 to 999; 0 otherwise.
int keywordIndex(const std::string& keyword, const std::string& prefix);

template <typename Visit>
void HeaderCards::forEachIndexed(const std::string& prefix, Visit visit) const
{
    for (auto card = cards_.lower_bound(prefix); card != cards_.end() && card->first.compare(0, prefix.size(), prefix) == 0;
         ++card)
        if (const int index = keywordIndex(card->first, prefix))
            visit(card->first, index);
}
