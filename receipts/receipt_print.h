#pragma once
// The printed receipt: a fixed one-page layout filled in field by field (business name and
// address, date, tenant, amount, reference, paid-to text and the balance) and drawn at its
// positions on a PrintDocument, from the top-left corner of the page.

#include "platform/print_document.h"
#include "store/records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rw {

// What the layout holds, each text as it prints (already trimmed and formatted).
struct ReceiptForm {
    std::string businessName;     // HeadingLine1
    std::string businessAddress;  // HeadingLine2
    std::string date;
    std::string tenantName;
    std::string tenantAddress1;
    std::string tenantAddress2;
    std::string moneySymbol;
    std::string amount;  // "#####.00"
    std::string reference;
    std::string paidTo;
    std::string balance;  // "#####.00"
};

// The layout filled from the settings, the property's tenant (none: blank), the receipt's
// texts as typed and the balance to print.
ReceiptForm receiptForm(const LandlordRecord& settings, const TenantRecord* tenant,
                        const std::string& date, const std::string& amountText,
                        const std::string& reference, const std::string& paidTo,
                        std::int64_t balanceCents);

// Draws the layout as one document (ended with endDocument).
void printReceipt(PrintDocument& doc, const ReceiptForm& form);

// The width and height of the layout in twips (its outer frame's far corner).
inline constexpr int kReceiptLayoutWidth = 9915;
inline constexpr int kReceiptLayoutHeight = 6075;

}  // namespace rw
