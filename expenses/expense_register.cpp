#include "expenses/expense_register.h"

#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_stream.h"
#include "store/text.h"
#include "store/text_file.h"

namespace rw {

std::vector<ExpenseRecord> readExpenses(const std::filesystem::path& folder)
{
    RecordStream stream(resolveFile(folder, files::kExpenses), ExpenseRecord::kLength);
    std::vector<ExpenseRecord> out;
    out.reserve(static_cast<std::size_t>(stream.count()));
    while (const auto bytes = stream.next())
        out.push_back(ExpenseRecord::decode(*bytes));
    return out;
}

std::vector<std::string> readExpenseList(const std::filesystem::path& listFile)
{
    const auto lines = readLines(listFile);
    if (!lines)
        return {};
    std::string text;
    for (const std::string& line : *lines) {
        text += line;
        text += '\n';
    }
    std::vector<std::string> items = readDelimitedValues(text);
    for (std::string& item : items)
        item = trim(item);
    return items;
}

}  // namespace rw
