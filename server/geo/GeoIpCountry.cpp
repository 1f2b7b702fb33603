/*
 * Opens the database through libGeoIP and turns its null answers into empty strings.
 */
#include "geo/GeoIpCountry.h"

#include <GeoIP.h>

namespace qv::rank {

GeoIpCountry::GeoIpCountry(const std::string& database)
    : m_Db(GeoIP_open(database.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE)) {}

GeoIpCountry::~GeoIpCountry() {
    if (m_Db) GeoIP_delete(static_cast<GeoIP*>(m_Db));
}

std::string GeoIpCountry::Of(const std::string& address) const {
    if (!m_Db) return {};
    const char* name = GeoIP_country_name_by_addr(static_cast<GeoIP*>(m_Db), address.c_str());
    // A std::string must not be built from a null pointer.
    return name ? name : "";
}

}  // namespace qv::rank
