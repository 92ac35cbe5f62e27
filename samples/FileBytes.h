// Plain byte access to a sample file, for the broken samples: they start as
// valid files and are then damaged behind CFITSIO's back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace samples {

using Bytes = std::vector<unsigned char>;

Bytes readFileBytes(const std::string& path);
// Replaces the file with exactly these bytes.
void writeFileBytes(const std::string& path, const Bytes& bytes);

// Overwrites the value field (columns 11 to 30) of the first card in the
// primary header whose keyword is keyword, right-justified as FITS integer
// values are. Throws when the header has no such card.
void replaceIntegerCard(Bytes& bytes, const std::string& keyword, long long value);

// Overwrites the value field (columns 11 to 80) of the first card in the
// file whose keyword is keyword with text, as written. Throws when no
// header has such a card.
void replaceCardValue(Bytes& bytes, const std::string& keyword, const std::string& text);

// Writes card (padded to 80 characters) over the first card in the file
// whose columns 1 to 8 hold keyword. Throws when no header has one.
void replaceCard(Bytes& bytes, const std::string& keyword, const std::string& card);
// Writes card in front of the first card in the file whose columns 1 to 8
// hold keyword; the cards behind it move down by one, into the free room
// behind its header's END card. Throws when there is no such card or no room.
void insertCardBefore(Bytes& bytes, const std::string& keyword, const std::string& card);

}  // namespace samples
