#pragma once
// The printed invoice of one bill: the letterhead (with or without the logo), the date row
// and the tenant's mailing address in a window frame with fold marks, the balance strip,
// the charge table, the totals, the amount due and the two bill messages. One invoice is
// one document of the PrintDocument. Positions are twips, columns are Tab columns of the
// font in use; amounts are right-aligned by tabbing to a column worked out from their
// length, so wide amounts move on by the Tab rule rather than being cut.
// Nothing here throws; a logo that cannot be read leaves the letterhead without it.

#include "billing/bill.h"
#include "platform/print_document.h"
#include "store/records.h"

#include <string>

namespace rw {

// The logo file: the trimmed LogoFolder, "/", the trimmed LogoFile.
std::string logoPath(const LandlordRecord& settings);

// The four letterheads. Each prints from the current print position (headNoLogo from the
// top of the page) and returns Y, the print position's y after it.
int headNoLogo(PrintDocument& doc, const LandlordRecord& settings);
int headLogoLeft(PrintDocument& doc, const LandlordRecord& settings);
int headLogoRight(PrintDocument& doc, const LandlordRecord& settings);
int headLogoCenter(PrintDocument& doc, const LandlordRecord& settings);

// The date row at the print position, then, when the bill has an addressee, the address and
// property rows, the address frame below `y` and the fold marks. Returns the new Y (y + 1400
// with an addressee, y unchanged without).
int headMailingAddress(PrintDocument& doc, const LandlordRecord& settings, const Bill& bill,
                       const std::string& periodCommencing, int y);

// The whole invoice, ending the document.
void printInvoice(PrintDocument& doc, const LandlordRecord& settings, const Bill& bill,
                  const std::string& periodCommencing);

}  // namespace rw
