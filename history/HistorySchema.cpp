/*
 * Builds the schema script for either engine from shared SQL text. The table and view texts hold
 * placeholders ({ID}, {BLOB}, {NOROWID}, {VIEW}), and SchemaSql swaps in each engine's words. The
 * script creates the tables first, then fills bet_types, then adds the views that read those
 * tables, then (on PostgreSQL only) the pack-reading functions, and last records the schema
 * version. Every statement is conditional (IF NOT EXISTS, OR REPLACE, ON CONFLICT DO NOTHING), so
 * running the script again on an existing database leaves the rows already there untouched.
 */
#include "history/HistorySchema.h"

#include <string_view>

namespace velmora::history {

namespace {

// {ID} an integer key the engine numbers, {BLOB} bytes, {NOROWID} SQLite's
// clustered key (not for the packs: SQLite keeps a large row of a clustered
// table mostly in overflow pages, a third of them empty); the views are the
// same text on both engines.
constexpr std::string_view kTables = R"SQL(
CREATE TABLE IF NOT EXISTS history_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS bet_types (bet_type INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS days (
  day TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, imported_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS meetings (
  day TEXT NOT NULL, course INTEGER NOT NULL, course_name TEXT NOT NULL,
  kai INTEGER, nichi INTEGER, races INTEGER, weather INTEGER,
  PRIMARY KEY (day, course));
CREATE TABLE IF NOT EXISTS races (
  race_id {ID}, day TEXT NOT NULL, course INTEGER NOT NULL, race INTEGER NOT NULL,
  name TEXT, conditions TEXT, track TEXT, distance INTEGER, post_time TEXT,
  runners INTEGER, weather INTEGER, going INTEGER, final_snapshot BIGINT,
  UNIQUE (day, course, race));
CREATE TABLE IF NOT EXISTS runners (
  race_id BIGINT NOT NULL, horse INTEGER NOT NULL, bracket INTEGER, name TEXT NOT NULL,
  sex TEXT, jockey TEXT, trainer TEXT, weight_carried INTEGER, body_weight INTEGER,
  weight_change INTEGER, scratched INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (race_id, horse)){NOROWID};
CREATE INDEX IF NOT EXISTS runners_by_name ON runners (name);
CREATE TABLE IF NOT EXISTS results (
  race_id BIGINT NOT NULL, horse INTEGER NOT NULL, name TEXT, finish INTEGER,
  margin TEXT, time TEXT, positions TEXT,
  PRIMARY KEY (race_id, horse)){NOROWID};
CREATE TABLE IF NOT EXISTS payout_rows (
  race_id BIGINT NOT NULL, bet_type INTEGER NOT NULL, slot INTEGER NOT NULL,
  combination TEXT NOT NULL, amount INTEGER NOT NULL,
  PRIMARY KEY (race_id, bet_type, slot)){NOROWID};
CREATE TABLE IF NOT EXISTS snapshots (
  snapshot_id {ID}, race_id BIGINT NOT NULL, seq INTEGER NOT NULL, number INTEGER,
  is_final INTEGER NOT NULL, taken_at TEXT, runners INTEGER,
  UNIQUE (race_id, seq));
CREATE TABLE IF NOT EXISTS odds_win (
  snapshot_id BIGINT NOT NULL, horse INTEGER NOT NULL, win INTEGER NOT NULL,
  place_lo INTEGER NOT NULL, place_hi INTEGER NOT NULL, popularity INTEGER,
  PRIMARY KEY (snapshot_id, horse)){NOROWID};
CREATE TABLE IF NOT EXISTS odds_pack (
  snapshot_id BIGINT NOT NULL, pool INTEGER NOT NULL, cells {BLOB} NOT NULL,
  PRIMARY KEY (snapshot_id, pool));
)SQL";

// Bet types 1 to 10 with their display names. ON CONFLICT DO NOTHING keeps any row already
// present, so renaming a type here does not change a database that already holds it.
constexpr std::string_view kBetTypes = R"SQL(
INSERT INTO bet_types (bet_type, name) VALUES
 (1, '単勝'), (2, '複勝'), (3, '枠連'), (4, '枠単'), (5, '馬連'), (6, '馬単'), (7, 'ワイド'),
 (8, '三連複'), (9, '三連単'), (10, 'ワイド上位')
 ON CONFLICT (bet_type) DO NOTHING;
)SQL";

// Odds are stored as integer tenths and shown with one decimal: a win of 35 becomes 3.5, and 0 or
// less becomes NULL, as does a finish of 0 or less. race_final and horse_races read the odds of
// the race's final_snapshot and use LEFT JOINs, so a runner with no odds or no result still gets a
// row. win_snapshots leaves the final snapshot out (is_final = 0).
constexpr std::string_view kViews = R"SQL(
{VIEW} race_final AS
SELECT r.day, m.course_name AS course, r.race, u.horse, u.name,
  CASE WHEN w.win > 0 THEN round(w.win / 10.0, 1) END AS win,
  CASE WHEN w.place_lo > 0 THEN round(w.place_lo / 10.0, 1) END AS place_lo,
  CASE WHEN w.place_hi > 0 THEN round(w.place_hi / 10.0, 1) END AS place_hi,
  CASE WHEN x.finish > 0 THEN x.finish END AS finish
FROM races r
JOIN meetings m ON m.day = r.day AND m.course = r.course
JOIN runners u ON u.race_id = r.race_id
LEFT JOIN odds_win w ON w.snapshot_id = r.final_snapshot AND w.horse = u.horse
LEFT JOIN results x ON x.race_id = r.race_id AND x.horse = u.horse;
{VIEW} win_snapshots AS
SELECT r.day, m.course_name AS course, r.race, s.taken_at, w.horse,
  CASE WHEN w.win > 0 THEN round(w.win / 10.0, 1) END AS win
FROM snapshots s
JOIN races r ON r.race_id = s.race_id
JOIN meetings m ON m.day = r.day AND m.course = r.course
JOIN odds_win w ON w.snapshot_id = s.snapshot_id
WHERE s.is_final = 0;
{VIEW} payouts AS
SELECT r.day, m.course_name AS course, r.race, b.name AS bet_type, p.combination, p.amount
FROM payout_rows p
JOIN races r ON r.race_id = p.race_id
JOIN meetings m ON m.day = r.day AND m.course = r.course
JOIN bet_types b ON b.bet_type = p.bet_type;
{VIEW} horse_races AS
SELECT r.day, m.course_name AS course, r.race, u.horse, u.name, u.jockey,
  CASE WHEN w.win > 0 THEN round(w.win / 10.0, 1) END AS win,
  w.popularity,
  CASE WHEN x.finish > 0 THEN x.finish END AS finish
FROM runners u
JOIN races r ON r.race_id = u.race_id
JOIN meetings m ON m.day = r.day AND m.course = r.course
LEFT JOIN odds_win w ON w.snapshot_id = r.final_snapshot AND w.horse = u.horse
LEFT JOIN results x ON x.race_id = u.race_id AND x.horse = u.horse;
)SQL";

// odds_cell in PostgreSQL's words (SQLite has it registered by the client):
// odds_pack_delta reads one cell's change from a pack (history/OddsPack.h).
constexpr std::string_view kPgFunctions = R"SQL(
CREATE OR REPLACE FUNCTION odds_pack_delta(cells BYTEA, idx INTEGER) RETURNS BIGINT
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  pos INTEGER := 0; cell BIGINT := 0; len INTEGER := length(cells);
  t BIGINT; shift INTEGER; b INTEGER; v BIGINT;
BEGIN
  WHILE pos < len AND cell <= idx LOOP
    t := 0; shift := 0;
    LOOP
      IF pos >= len THEN RETURN 0; END IF;
      b := get_byte(cells, pos); pos := pos + 1;
      t := t | ((b & 127)::BIGINT << shift); shift := shift + 7;
      EXIT WHEN b < 128;
    END LOOP;
    IF (t & 1) = 1 THEN
      cell := cell + (t >> 1) + 1;
    ELSE
      IF cell = idx THEN
        v := t >> 1;
        RETURN CASE WHEN (v & 1) = 1 THEN -((v + 1) >> 1) ELSE v >> 1 END;
      END IF;
      cell := cell + 1;
    END IF;
  END LOOP;
  RETURN 0;
END $f$;
CREATE OR REPLACE FUNCTION odds_cell(snap BIGINT, pool_ INTEGER, a INTEGER, b INTEGER, c INTEGER) RETURNS NUMERIC
LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN v >= 3 THEN round((v - 2) / 10.0, 1) END FROM (
    SELECT SUM(odds_pack_delta(o.cells,
      CASE WHEN pool_ IN (8, 9) THEN ((a - 1) * 18 + (b - 1)) * 18 + (c - 1) ELSE (a - 1) * 18 + (b - 1) END)) AS v
    FROM snapshots s
    JOIN snapshots t ON t.race_id = s.race_id AND t.seq <= s.seq
    JOIN odds_pack o ON o.snapshot_id = t.snapshot_id AND o.pool = pool_
    WHERE s.snapshot_id = snap
      AND a BETWEEN 1 AND 18 AND b BETWEEN 1 AND 18 AND (pool_ NOT IN (8, 9) OR c BETWEEN 1 AND 18)) q
$f$;
)SQL";

// Searching resumes just past the inserted text, so a replacement that contains the placeholder is
// not expanded again and the loop always ends.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

std::string SchemaSql(Backend backend) {
  const bool pg = backend == Backend::PostgreSQL;
  std::string sql(kTables);
  // On SQLite, INTEGER PRIMARY KEY makes the column the rowid, so the engine numbers it as
  // BIGSERIAL does on PostgreSQL.
  ReplaceAll(sql, "{ID}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY");
  ReplaceAll(sql, "{BLOB}", pg ? "BYTEA" : "BLOB");
  // The placeholder sits right after a table's closing parenthesis, so SQLite gets the WITHOUT
  // ROWID table option and PostgreSQL gets nothing.
  ReplaceAll(sql, "{NOROWID}", pg ? "" : " WITHOUT ROWID");
  // The bet types must follow the tables, because they insert into bet_types.
  sql += kBetTypes;
  std::string views(kViews);
  // The views must follow the tables they join. SQLite's IF NOT EXISTS leaves an existing view as
  // it was, while PostgreSQL's OR REPLACE rewrites it.
  ReplaceAll(views, "{VIEW}", pg ? "CREATE OR REPLACE VIEW" : "CREATE VIEW IF NOT EXISTS");
  sql += views;
  // odds_pack_delta walks a pack of little-endian 7-bit varints. An odd varint t skips (t>>1)+1
  // cells, so t=5 skips 3. An even one holds the current cell's value v=t>>1 in zigzag form: an
  // odd v gives -((v+1)>>1) and an even v gives v>>1, so t=6 gives -2 and t=4 gives 1. odds_cell
  // sums that cell's deltas over every snapshot of the race up to the given seq. It returns
  // (sum-2)/10 when the sum is at least 3, else NULL. The cell index for pool 9 with horses 1,2,3
  // is (0*18+1)*18+2 = 20.
  if (pg) sql += kPgFunctions;
  // DO NOTHING keeps the version an existing database already recorded, so this line only sets it
  // on a new one.
  sql += "INSERT INTO history_info (key, value) VALUES ('schema', '" + std::to_string(kSchemaVersion) +
         "') ON CONFLICT (key) DO NOTHING;\n";
  return sql;
}

}  // namespace velmora::history
