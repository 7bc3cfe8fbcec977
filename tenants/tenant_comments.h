#pragma once
// A tenant's free-text comments, kept in "comments.dat" as pairs of the trimmed tenant code
// and one piece of text (the shared comment-file format of properties/comments.h).
// Errors: StoreError from the store is passed up; nothing is written after a failed read.

#include "platform/prompter.h"
#include "store/session.h"

#include <string>

namespace rw {

// The comment box's text for a tenant: its pieces in file order, each followed by a line
// end. A file that ends inside a pair is reported through the prompter.
std::string showTenantComments(const Session& s, const std::string& code, Prompter& prompter);

// Stores the box's text under the tenant's code: the trimmed text is cut into pieces at
// line ends (each stored quoted, commas kept), the tenant's pairs come first, then every
// pair of another key as it was. A key line left without its text line by a damaged file
// is kept (with an empty text line after it), so no line of another tenant is lost.
// Throws CommentRefused, writing nothing, when the text holds a double quote.
void saveTenantComments(const Session& s, const std::string& code, const std::string& boxText);

}  // namespace rw
