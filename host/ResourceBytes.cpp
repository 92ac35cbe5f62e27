/*
 * Builds views that share ownership of one constant buffer, and compares them by content. Members
 * initialise in declaration order, so buffer_ must stay declared before data_, which reads it.
 */
#include "ResourceBytes.h"

#include <algorithm>
#include <utility>

ResourceBytes::ResourceBytes(std::vector<uint8_t> bytes)
    : buffer_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))),
      data_(buffer_->data()),
      size_(buffer_->size())
{
}

ResourceBytes::ResourceBytes(std::shared_ptr<const std::vector<uint8_t>> buffer, size_t offset, size_t size)
    : buffer_(std::move(buffer)), data_(buffer_->data() + offset), size_(size)
{
}

bool operator==(const ResourceBytes& a, const ResourceBytes& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
