#pragma once

namespace vimble::devservice {

class Database;

/// Creates the tables when they are missing; an existing file keeps its data.
void createSchema(Database& db);

} // namespace vimble::devservice
