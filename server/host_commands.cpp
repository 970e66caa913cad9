/*
 * Carries out the host's database commands. RunHostCommand picks a handler by options.command.
 * Each handler checks its arguments, reads or changes the ScoreStore, writes what it did to out
 * and any trouble to err, and returns CommandDone, CommandFailed or CommandMisused. Tables are
 * chosen through ChosenTables, rows are matched through MatchingIds over each table's stored rows,
 * and listings are laid out by PrintTable from the columns described once in ListingColumns. A
 * store call that answers nothing ends the command at once through StoreFailed, which prints the
 * store's last error.
 */
#include "server/host_commands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "server/net/client_address.h"
#include "server/scores_page.h"
#include "server/utc_time.h"

namespace {

// One line of a listing.
struct ListingRow {
  // The position in the listing, counted from 1 in the order the store returns the rows.
  int rank = 0;
  // Both pointers are borrowed from PrintTable's arguments and are used only while it builds that
  // row's cells.
  const ScoreTableInfo* table = nullptr;
  const StoredRow* row = nullptr;
};

// The listing's columns, in order: one more column is one more line here.
struct ListingColumn {
  const char* title;
  bool alignRight;
  // Captureless lambdas convert to this plain function pointer, which lets the column table be
  // constexpr.
  std::string (*text)(const ListingRow&);
};

// The client column shows "-" for a row with no recorded client, so that column is never blank.
constexpr ListingColumn ListingColumns[] = {
    {"#", true, [](const ListingRow& line) { return std::to_string(line.rank); }},
    {"id", true, [](const ListingRow& line) { return std::to_string(line.row->id); }},
    {"result", true,
     [](const ListingRow& line) { return FormatResult(line.table->kind, line.row->entry.result); }},
    {"name", false, [](const ListingRow& line) { return line.row->entry.name; }},
    {"submitted (UTC)", false,
     [](const ListingRow& line) { return FormatUtcTime(line.row->entry.submittedAt); }},
    {"client", false,
     [](const ListingRow& line) { return line.row->client.empty() ? "-" : line.row->client; }},
};
constexpr std::size_t ColumnCount = std::size(ListingColumns);

void PrintTable(std::FILE* out, const ScoreTableInfo& table, const std::vector<StoredRow>& rows) {
  // The head line shows how full the table is: a table holding 7 rows prints "(7 of N)", where N
  // is ScoreTableSize.
  std::fprintf(out, "%s: %s, %s (%zu of %d)\n", std::string(table.gameName).c_str(),
               std::string(table.modeTitle).c_str(), std::string(table.difficultyTitle).c_str(), rows.size(),
               ScoreTableSize);
  // Row 0 holds the column titles, so the titles are measured for width like any other cell.
  std::vector<std::array<std::string, ColumnCount>> cells(1);
  for (std::size_t column = 0; column < ColumnCount; ++column)
    cells[0][column] = ListingColumns[column].title;
  int rank = 0;
  for (const StoredRow& row : rows) {
    const ListingRow line{++rank, &table, &row};
    auto& texts = cells.emplace_back();
    for (std::size_t column = 0; column < ColumnCount; ++column)
      texts[column] = ListingColumns[column].text(line);
  }
  // Each width is the longest text in its column, title included. A name column holding "name",
  // "Ann" and "Bartholomew" gets a width of 11.
  std::array<std::size_t, ColumnCount> widths{};
  for (const auto& texts : cells)
    for (std::size_t column = 0; column < ColumnCount; ++column)
      widths[column] = std::max(widths[column], texts[column].size());
  for (const auto& texts : cells) {
    std::string line = " ";
    for (std::size_t column = 0; column < ColumnCount; ++column) {
      // The padding is never negative, because each width is at least as long as every cell in its
      // column.
      const std::string padding(widths[column] - texts[column].size(), ' ');
      // Every column is preceded by one space, on top of the leading space, so each line starts
      // with two spaces.
      line += ' ';
      line += ListingColumns[column].alignRight ? padding + texts[column] : texts[column] + padding;
    }
    while (line.back() == ' ') line.pop_back();
    std::fprintf(out, "%s\n", line.c_str());
  }
}

// The tables a command works on: the one of --game, those named, or all.
std::optional<std::vector<const ScoreTableInfo*>> ChosenTables(const std::vector<std::string>& names,
                                                               std::FILE* err) {
  std::vector<const ScoreTableInfo*> tables;
  for (const std::string& name : names) {
    const ScoreTableInfo* table = FindScoreTable(name);
    // An unknown name fails the whole choice after it is named on err, so no table is worked on.
    if (!table) {
      std::fprintf(err, "no table %s (the tables: taeasy taaverage tahard tseasy tsaverage tshard)\n",
                   name.c_str());
      return std::nullopt;
    }
    tables.push_back(table);
  }
  // No names at all means every table, in the order of ScoreTables.
  if (tables.empty())
    for (const ScoreTableInfo& table : ScoreTables) tables.push_back(&table);
  return tables;
}

int StoreFailed(ScoreStore& store, std::FILE* err) {
  std::fprintf(err, "the database failed: %s\n", store.LastError().c_str());
  return CommandFailed;
}

int List(const ServerOptions& options, ScoreStore& store, std::FILE* out, std::FILE* err) {
  // The operands and --game are combined. A name given twice lists its table twice.
  std::vector<std::string> names = options.operands;
  if (!options.game.empty()) names.push_back(options.game);
  const auto tables = ChosenTables(names, err);
  if (!tables) return CommandMisused;
  for (const ScoreTableInfo* table : *tables) {
    // Each table is fetched and printed before the next one is read. A store failure partway
    // through leaves the earlier tables already printed.
    const std::optional<std::vector<StoredRow>> rows = store.Rows(table->gameName);
    if (!rows) return StoreFailed(store, err);
    PrintTable(out, *table, *rows);
  }
  return CommandDone;
}

// The rows of the chosen tables that match.
template <typename Match>
std::optional<std::vector<std::int64_t>> MatchingIds(ScoreStore& store,
                                                     const std::vector<const ScoreTableInfo*>& tables,
                                                     Match matches) {
  // Ids from all the chosen tables go into one list, in table order and then row order. A store
  // failure in any table discards everything gathered so far.
  std::vector<std::int64_t> ids;
  for (const ScoreTableInfo* table : tables) {
    const std::optional<std::vector<StoredRow>> rows = store.Rows(table->gameName);
    if (!rows) return std::nullopt;
    for (const StoredRow& row : *rows)
      if (matches(row)) ids.push_back(row.id);
  }
  return ids;
}

std::optional<std::int64_t> ParseId(const std::string& text) {
  std::int64_t id = 0;
  // The whole text must be a positive id. "12" gives 12, while "12x", "-3", "0", an empty text and
  // values beyond int64 all give nothing.
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (problem != std::errc{} || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

int Remove(const ServerOptions& options, ScoreStore& store, std::FILE* out, std::FILE* err) {
  // Exactly one way of choosing is allowed. For example, ids together with --since count as 2 and
  // are refused, and a bare remove counts as 0 and is refused too.
  const int ways =
      (options.operands.empty() ? 0 : 1) + (options.client.empty() ? 0 : 1) + (options.since.empty() ? 0 : 1);
  if (ways != 1) {
    std::fprintf(err, "remove takes ids, --client ADDR[/BITS] or --since TIME: one of them\n");
    return CommandMisused;
  }
  std::vector<std::int64_t> ids;
  if (!options.operands.empty()) {
    // Ids pick results whatever their table, so --game given with them is refused rather than
    // silently ignored.
    if (!options.game.empty()) {
      std::fprintf(err, "ids name results in any table: --game is for --client and --since\n");
      return CommandMisused;
    }
    // Every id is checked before anything is removed, so one bad id leaves the database untouched.
    for (const std::string& text : options.operands) {
      const std::optional<std::int64_t> id = ParseId(text);
      if (!id) {
        std::fprintf(err, "not a result's id: %s\n", text.c_str());
        return CommandMisused;
      }
      ids.push_back(*id);
    }
  } else {
    const auto tables =
        ChosenTables(options.game.empty() ? std::vector<std::string>{} : std::vector{options.game}, err);
    if (!tables) return CommandMisused;
    std::optional<std::vector<std::int64_t>> matched;
    if (!options.client.empty()) {
      AddressNetworks from;
      std::string error;
      // The address or network is checked before any row is read.
      if (!from.Add(options.client, error)) {
        std::fprintf(err, "%s\n", error.c_str());
        return CommandMisused;
      }
      matched = MatchingIds(store, *tables, [&](const StoredRow& row) { return from.Contains(row.client); });
    } else {
      // Rows submitted at this instant or later match, because the comparison is >=.
      const std::optional<std::int64_t> since = ParseUtcTime(options.since);
      if (!since) {
        std::fprintf(err, "not a time: %s (UTC, as 2026-01-31 or 2026-01-31T18:30)\n", options.since.c_str());
        return CommandMisused;
      }
      matched =
          MatchingIds(store, *tables, [&](const StoredRow& row) { return row.entry.submittedAt >= *since; });
    }
    if (!matched) return StoreFailed(store, err);
    ids = std::move(*matched);
  }
  // When nothing matches, the store is skipped and the command reports "removed 0 results".
  // Otherwise the number printed is what the store answers, not the number of ids asked for.
  const std::optional<std::size_t> removed = ids.empty() ? std::optional<std::size_t>(0) : store.Remove(ids);
  if (!removed) return StoreFailed(store, err);
  std::fprintf(out, "removed %zu result%s\n", *removed, *removed == 1 ? "" : "s");
  return CommandDone;
}

// The networks of the command's arguments as stored; nothing after saying
// which one is not an address or network.
std::optional<std::vector<std::string>> Networks(const ServerOptions& options, std::FILE* err) {
  // At least one operand is required. The first one that is not an address or network ends the
  // command before anything is stored, including the valid ones before it.
  if (options.operands.empty()) {
    std::fprintf(err, "name one address or network (ADDR[/BITS]) or more\n");
    return std::nullopt;
  }
  std::vector<std::string> networks;
  for (const std::string& text : options.operands) {
    // Block and Unblock both pass through this function, so the form that is stored and the form
    // that is looked up come from the same canonical spelling.
    std::optional<std::string> network = AddressNetworks::Canonical(text);
    if (!network) {
      std::fprintf(err, "not an IP address or network: %s\n", text.c_str());
      return std::nullopt;
    }
    networks.push_back(std::move(*network));
  }
  return networks;
}

int Block(const ServerOptions& options, ScoreStore& store, std::int64_t now, std::FILE* out, std::FILE* err) {
  const auto networks = Networks(options, err);
  if (!networks) return CommandMisused;
  // With no names, ChosenTables takes every table and cannot fail, so the optional is always set
  // here.
  const auto tables = ChosenTables({}, err);
  for (const std::string& network : *networks) {
    // Each network is blocked and reported before the next one. A store failure later on leaves
    // the earlier networks blocked.
    if (!store.Block({network, now})) return StoreFailed(store, err);
    AddressNetworks from;
    std::string ignored;
    // The error is not read, because this text has already passed Canonical.
    from.Add(network, ignored);
    // Results already stored from the network are only counted, never removed; the message points
    // the host to remove --client for that.
    const auto stored =
        MatchingIds(store, *tables, [&](const StoredRow& row) { return from.Contains(row.client); });
    if (!stored) return StoreFailed(store, err);
    std::fprintf(out, "blocked %s", network.c_str());
    if (!stored->empty())
      std::fprintf(out, "; %zu result%s in the tables came from it (remove --client %s removes them)",
                   stored->size(), stored->size() == 1 ? "" : "s", network.c_str());
    std::fprintf(out, "\n");
  }
  return CommandDone;
}

int Unblock(const ServerOptions& options, ScoreStore& store, std::FILE* out, std::FILE* err) {
  const auto networks = Networks(options, err);
  if (!networks) return CommandMisused;
  // A network that is not on the list makes the exit code CommandFailed, but the remaining
  // networks are still unblocked.
  int code = CommandDone;
  for (const std::string& network : *networks) {
    const std::optional<bool> was = store.Unblock(network);
    if (!was) return StoreFailed(store, err);
    if (*was) {
      std::fprintf(out, "unblocked %s\n", network.c_str());
    } else {
      std::fprintf(err, "%s is not on the block list\n", network.c_str());
      code = CommandFailed;
    }
  }
  return code;
}

int ShowBlocked(ScoreStore& store, std::FILE* out, std::FILE* err) {
  const std::optional<std::vector<BlockedNetwork>> networks = store.BlockList();
  if (!networks) return StoreFailed(store, err);
  if (networks->empty()) std::fprintf(out, "the block list is empty\n");
  for (const BlockedNetwork& network : *networks)
    std::fprintf(out, "%s  since %s UTC\n", network.network.c_str(),
                 FormatUtcTime(network.blockedAt).c_str());
  return CommandDone;
}

int Backup(const ServerOptions& options, ScoreStore& store, std::FILE* out, std::FILE* err) {
  // Exactly one operand is required: the file that receives the copy.
  if (options.operands.size() != 1) {
    std::fprintf(err, "backup takes the file to write the copy to\n");
    return CommandMisused;
  }
  std::string error;
  if (!store.Backup(options.operands[0], error)) {
    std::fprintf(err, "no backup: %s\n", error.c_str());
    return CommandFailed;
  }
  std::fprintf(out, "copied %s into %s\n", ShownLocation(options.database).c_str(),
               options.operands[0].c_str());
  return CommandDone;
}

}  // namespace

int RunHostCommand(const ServerOptions& options, ScoreStore& store, std::int64_t now, std::FILE* out,
                   std::FILE* err) {
  // Serve is not handled here. It falls through to the misuse message, as any value outside the
  // listed cases would.
  switch (options.command) {
    case HostCommand::List: return List(options, store, out, err);
    case HostCommand::Remove: return Remove(options, store, out, err);
    case HostCommand::Block: return Block(options, store, now, out, err);
    case HostCommand::Unblock: return Unblock(options, store, out, err);
    case HostCommand::Blocked: return ShowBlocked(store, out, err);
    case HostCommand::Backup: return Backup(options, store, out, err);
    case HostCommand::Serve: break;
  }
  std::fprintf(err, "not a host command\n");
  return CommandMisused;
}
