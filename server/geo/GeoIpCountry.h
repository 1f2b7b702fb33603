#pragma once
// The country of an IPv4 address from Debian's GeoIP country database (geoip-database). Local and
// private addresses, and addresses the database does not know, have none ("").

#include <memory>
#include <string>

namespace qv::rank {

class GeoIpCountry {
public:
    static constexpr const char* kDefaultDatabase = "/usr/share/GeoIP/GeoIP.dat";

    /// Without a readable database every lookup answers "" (and Available() is false).
    explicit GeoIpCountry(const std::string& database = kDefaultDatabase);
    ~GeoIpCountry();
    GeoIpCountry(const GeoIpCountry&) = delete;
    GeoIpCountry& operator=(const GeoIpCountry&) = delete;

    bool Available() const { return m_Db != nullptr; }
    /// The country's English name, or "". Thread-safe (the database is read into memory).
    std::string Of(const std::string& address) const;

private:
    void* m_Db = nullptr;
};

}  // namespace qv::rank
