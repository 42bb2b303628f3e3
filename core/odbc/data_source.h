#pragma once

namespace odbc {

class Query;

// Links a query to the views that show it: a view reads whatever query its
// data source is fed from at the moment.
class DataSource {
  public:
    void setDataSet(Query* query) { dataSet_ = query; }
    Query* dataSet() const { return dataSet_; }

  private:
    Query* dataSet_ = nullptr;
};

}  // namespace odbc
