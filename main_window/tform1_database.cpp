// The main window's database steps: the probe, binding a query, closing all.

#include "guarded.h"
#include "tform1.h"

odbc::Transaction& TForm1::transaction(int slot) {
    return slot == 1 ? SQLTransaction1 : slot == 2 ? SQLTransaction2 : SQLTransaction3;
}

odbc::Query& TForm1::query(int slot) {
    return slot == 1 ? SQLQuery1 : slot == 2 ? SQLQuery2 : SQLQuery3;
}

odbc::DataSource& TForm1::dataSource(int slot) {
    return slot == 1 ? DataSource1 : slot == 2 ? DataSource2 : DataSource3;
}

std::string TForm1::DBexists() {
    const auto failure = ui::failureOf([this] {
        ODBCConnection1.close();
        ODBCConnection1.setFileDsn(setup_.dsnDirectory + kDsnFileName);
        ODBCConnection1.open();
        BindQuery(1, "SELECT * FROM EVERVAL");
    });
    dbAccessOk_ = !failure;
    ui::guarded([this] { ODBCConnection1.close(); });
    return failure.value_or(std::string());
}

void TForm1::BindQuery(int slot, const std::string& statement) {
    // The constructor tied the slot's transaction, query and data source to
    // the connection.
    odbc::Transaction& t = transaction(slot);
    odbc::Query& q = query(slot);
    t.setEndAction(odbc::Transaction::EndAction::Commit);
    t.start();
    q.setSql(statement);
    q.open();
}

void TForm1::CloseDatabase() {
    ui::guarded([this] {
        SQLQuery1.close();
        SQLQuery2.close();
        SQLQuery3.close();
        ODBCConnection1.close();
    });
}
