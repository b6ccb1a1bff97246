// The node that holds each marker, for links between nodes.
#pragma once

#include "c4d_baselist.h"

#include <array>
#include <limits>
#include <memory>
#include <unordered_map>

namespace host
{
// Hands out the markers of new nodes and finds the node of a marker. Handed-out markers are consecutive, so
// they are kept in pages: entering and taking out a node is a store into its page, with no allocation per
// node, which matters when a build of a large molecule makes and frees hundreds of thousands of nodes. A page
// goes when its last node does. Markers read from a file may lie anywhere; they are kept apart in a map, so
// a file with markers far from each other costs no page for each.
class MarkerTable
{
public:
    // A fresh marker for node, above every marker handed out or adopted so far.
    Int64 Enter(BaseList2D* node)
    {
        const Int64 marker = _next++;
        std::unique_ptr<Page>& page = _pages[PageOf(marker)];
        if (page == nullptr)
            page = std::make_unique<Page>();
        page->nodes[SlotOf(marker)] = node;
        ++page->used;
        return marker;
    }

    // node under a marker of its own choosing; a node that held it before must have been given another.
    void Adopt(Int64 marker, BaseList2D* node)
    {
        ErasePaged(marker);
        _adopted[marker] = node;
        // Later markers are handed out above it; the largest marker is never handed out, so it cannot
        // overflow the count.
        if (marker >= _next && marker < std::numeric_limits<Int64>::max())
            _next = marker + 1;
    }

    BaseList2D* Find(Int64 marker) const
    {
        const auto page = _pages.find(PageOf(marker));
        if (page != _pages.end() && page->second->nodes[SlotOf(marker)] != nullptr)
            return page->second->nodes[SlotOf(marker)];
        const auto adopted = _adopted.find(marker);
        return adopted != _adopted.end() ? adopted->second : nullptr;
    }

    void Erase(Int64 marker)
    {
        if (!ErasePaged(marker))
            _adopted.erase(marker);
    }

    // Pages held, for tests.
    std::size_t PageCount() const { return _pages.size(); }

private:
    static constexpr int kPageBits = 12;
    static Int64 PageOf(Int64 marker) { return marker >> kPageBits; }
    static std::size_t SlotOf(Int64 marker) { return std::size_t(marker & ((Int64(1) << kPageBits) - 1)); }

    // Whether the marker was a handed-out one still held, now taken out.
    bool ErasePaged(Int64 marker)
    {
        const auto it = _pages.find(PageOf(marker));
        if (it == _pages.end())
            return false;
        BaseList2D*& slot = it->second->nodes[SlotOf(marker)];
        if (slot == nullptr)
            return false;
        slot = nullptr;
        if (--it->second->used == 0)
            _pages.erase(it);
        return true;
    }

    struct Page
    {
        std::array<BaseList2D*, std::size_t(1) << kPageBits> nodes{};
        int used = 0;
    };
    std::unordered_map<Int64, std::unique_ptr<Page>> _pages;
    std::unordered_map<Int64, BaseList2D*> _adopted;
    Int64 _next = 1;
};
} // namespace host
