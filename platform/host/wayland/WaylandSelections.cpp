/*
 * Puts text on the clipboard and primary selection of a seat and reads what other clients put
 * there. Compositor events reach the listeners, whose data pointer is the Channel they update: an
 * offer is announced, its types follow, then a selection event makes it current. Offer publishes a
 * source whose text Send later hands to PipeTransfers. Request answers from that text while the
 * source lives, and otherwise opens a pipe to the current offer. Both kinds of answer meet in
 * answers_, where TakeReady announces them and Take collects the text by request number.
 */
#include "platform/host/wayland/WaylandSelections.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "primary-selection-unstable-v1-client-protocol.h"

namespace platform::wayland {

namespace {

// The types text goes by, in the order a reader prefers them; ours offered under all of them.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING", "TEXT"};

}  // namespace

// One selection: the offers announced on it (their types), the current one,
// and our own source while it is the selection.  The two protocols have the
// same shape; `primary` says which one the proxies are of.
struct WaylandSelections::Channel {
    // Set before any proxy is stored, since the destroy calls choose the protocol, and so the
    // cast, by it.
    bool primary = false;
    // Borrowed: the destructor leaves the manager alone and destroys just the proxies made from
    // it.
    void* manager = nullptr;
    void* device = nullptr;
    // Owns the offer proxies. An entry must leave the map when its proxy is destroyed, or the
    // destructor would destroy it twice.
    std::map<void*, std::vector<std::string>> offers;
    // Null when nothing is selected; otherwise also a key in `offers`, which owns it.
    void* current = nullptr;
    void* source = nullptr;
    std::string ownText;
    // Borrowed from WaylandSelections, which drops its transfers before the channels, so the
    // destructor must not use this.
    PipeTransfers* transfers = nullptr;

    ~Channel() {
        for (auto& [offer, types] : offers) DestroyOffer(offer);
        if (source) DestroySource(source);
        if (device) {
            if (primary)
                zwp_primary_selection_device_v1_destroy(static_cast<zwp_primary_selection_device_v1*>(device));
            else
                wl_data_device_destroy(static_cast<wl_data_device*>(device));
        }
    }
    void DestroyOffer(void* offer) const {
        if (primary)
            zwp_primary_selection_offer_v1_destroy(static_cast<zwp_primary_selection_offer_v1*>(offer));
        else
            wl_data_offer_destroy(static_cast<wl_data_offer*>(offer));
    }
    void DestroySource(void* s) const {
        if (primary)
            zwp_primary_selection_source_v1_destroy(static_cast<zwp_primary_selection_source_v1*>(s));
        else
            wl_data_source_destroy(static_cast<wl_data_source*>(s));
    }
    // The offer that stands for the selection now; the one before is of no more use.
    void SetCurrent(void* offer) {
        // The same offer announced again is kept. A null offer means the selection was emptied:
        // the old one goes, and Request then finds no text.
        if (current && current != offer) {
            DestroyOffer(current);
            offers.erase(current);
        }
        current = offer;
    }
    void Cancelled(void* s) {
        // A source other than the one held must not wipe the text that belongs to the present one.
        if (s != source) return;
        DestroySource(s);
        source = nullptr;
        ownText.clear();
    }
    // Takes charge of `fd`. With no transfers it is closed here, so the reading client sees an end
    // of file instead of waiting for one.
    void Send(int fd) {
        if (transfers)
            transfers->Write(fd, ownText);
        else
            close(fd);
    }
};

namespace {

using Channel = WaylandSelections::Channel;

// --- the clipboard's listeners ---
void OnDataOfferType(void* data, wl_data_offer* offer, const char* type) {
    // Types arrive one event at a time, after the offer itself and before it is made the
    // selection.
    static_cast<Channel*>(data)->offers[offer].emplace_back(type);
}
// Actions concern drag and drop. The entries stay filled though they do nothing, because
// libwayland aborts on an event whose listener is null.
void OnDataOfferActions(void*, wl_data_offer*, std::uint32_t) {}
void OnDataOfferAction(void*, wl_data_offer*, std::uint32_t) {}
const wl_data_offer_listener kDataOfferListener{OnDataOfferType, OnDataOfferActions, OnDataOfferAction};

void OnDataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    // The bare lookup makes an empty entry, so an offer that never names a type is still destroyed
    // with the channel.
    static_cast<Channel*>(data)->offers[offer];
    // Must happen while this event is handled: the type events come right behind it and would be
    // lost without a listener.
    wl_data_offer_add_listener(offer, &kDataOfferListener, data);
}
// Drag and drop is not taken: what is dragged in is let go.
void OnDataEnter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer) {
    auto* channel = static_cast<Channel*>(data);
    // A drag may carry no offer. The current selection's offer is spared, as SetCurrent still has
    // to destroy it.
    if (!offer || offer == channel->current) return;
    channel->offers.erase(offer);
    wl_data_offer_destroy(offer);
}
void OnDataLeave(void*, wl_data_device*) {}
void OnDataMotion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnDataDrop(void*, wl_data_device*) {}
void OnDataSelection(void* data, wl_data_device*, wl_data_offer* offer) { static_cast<Channel*>(data)->SetCurrent(offer); }
const wl_data_device_listener kDataDeviceListener{OnDataOffer, OnDataEnter,  OnDataLeave,
                                                  OnDataMotion, OnDataDrop, OnDataSelection};

void OnSourceTarget(void*, wl_data_source*, const char*) {}
// The type asked for is not looked at: the same bytes go out under all the names offered.
void OnSourceSend(void* data, wl_data_source*, const char*, int fd) { static_cast<Channel*>(data)->Send(fd); }
// Another client has taken the selection, so Request turns from our own text to the current offer
// again.
void OnSourceCancelled(void* data, wl_data_source* source) { static_cast<Channel*>(data)->Cancelled(source); }
void OnSourceDropPerformed(void*, wl_data_source*) {}
void OnSourceFinished(void*, wl_data_source*) {}
void OnSourceAction(void*, wl_data_source*, std::uint32_t) {}
const wl_data_source_listener kDataSourceListener{OnSourceTarget,        OnSourceSend,     OnSourceCancelled,
                                                  OnSourceDropPerformed, OnSourceFinished, OnSourceAction};

// --- the primary selection's ---
void OnPrimaryOfferType(void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
    static_cast<Channel*>(data)->offers[offer].emplace_back(type);
}
const zwp_primary_selection_offer_v1_listener kPrimaryOfferListener{OnPrimaryOfferType};

void OnPrimaryOffer(void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
    static_cast<Channel*>(data)->offers[offer];
    zwp_primary_selection_offer_v1_add_listener(offer, &kPrimaryOfferListener, data);
}
void OnPrimarySelection(void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
    static_cast<Channel*>(data)->SetCurrent(offer);
}
const zwp_primary_selection_device_v1_listener kPrimaryDeviceListener{OnPrimaryOffer, OnPrimarySelection};

void OnPrimarySend(void* data, zwp_primary_selection_source_v1*, const char*, int fd) {
    static_cast<Channel*>(data)->Send(fd);
}
void OnPrimaryCancelled(void* data, zwp_primary_selection_source_v1* source) {
    static_cast<Channel*>(data)->Cancelled(source);
}
const zwp_primary_selection_source_v1_listener kPrimarySourceListener{OnPrimarySend, OnPrimaryCancelled};

}  // namespace

WaylandSelections::WaylandSelections(wl_display* display, wl_seat* seat, wl_data_device_manager* clipboard,
                                     zwp_primary_selection_device_manager_v1* primary, std::function<void()> wake)
    : display_(display), wake_(std::move(wake)) {
    // A null result is allowed for: Has, Offer and Request then answer false.
    transfers_ = PipeTransfers::Create(wake_);
    if (clipboard && seat) {
        // On the heap, because the listener keeps this address as its data and it must not move
        // while the device lives.
        clipboard_ = std::make_unique<Channel>();
        clipboard_->manager = clipboard;
        auto* device = wl_data_device_manager_get_data_device(clipboard, seat);
        clipboard_->device = device;
        clipboard_->transfers = transfers_.get();
        wl_data_device_add_listener(device, &kDataDeviceListener, clipboard_.get());
    }
    if (primary && seat) {
        primary_ = std::make_unique<Channel>();
        primary_->primary = true;
        primary_->manager = primary;
        auto* device = zwp_primary_selection_device_manager_v1_get_device(primary, seat);
        primary_->device = device;
        primary_->transfers = transfers_.get();
        zwp_primary_selection_device_v1_add_listener(device, &kPrimaryDeviceListener, primary_.get());
    }
}

WaylandSelections::~WaylandSelections() {
    // The thread goes first: it writes for the channels' sources.
    transfers_.reset();
    clipboard_.reset();
    primary_.reset();
}

bool WaylandSelections::Has(Selection selection) const {
    // A selection counts as present when its channel exists and there are transfers to carry its
    // text.
    return (selection == Selection::Clipboard ? clipboard_ : primary_) != nullptr && transfers_ != nullptr;
}

bool WaylandSelections::Offer(Selection selection, std::string_view utf8, std::uint32_t serial) {
    Channel* c = (selection == Selection::Clipboard ? clipboard_ : primary_).get();
    if (!c || !transfers_) return false;
    // Events for a destroyed proxy are not dispatched, so a late cancel of the old source cannot
    // clear the text set next.
    if (c->source) c->DestroySource(c->source);
    c->ownText = std::string(utf8);
    if (c->primary) {
        auto* source = zwp_primary_selection_device_manager_v1_create_source(
            static_cast<zwp_primary_selection_device_manager_v1*>(c->manager));
        // The types go out before the source is made the selection, so that other clients are told
        // the whole list.
        for (const char* type : kTextTypes) zwp_primary_selection_source_v1_offer(source, type);
        zwp_primary_selection_source_v1_add_listener(source, &kPrimarySourceListener, c);
        zwp_primary_selection_device_v1_set_selection(static_cast<zwp_primary_selection_device_v1*>(c->device),
                                                      source, serial);
        c->source = source;
    } else {
        auto* source = wl_data_device_manager_create_data_source(static_cast<wl_data_device_manager*>(c->manager));
        for (const char* type : kTextTypes) wl_data_source_offer(source, type);
        wl_data_source_add_listener(source, &kDataSourceListener, c);
        wl_data_device_set_selection(static_cast<wl_data_device*>(c->device), source, serial);
        c->source = source;
    }
    // Requests wait in libwayland's buffer; without the flush the new selection might stay unseen
    // until something else is sent.
    wl_display_flush(display_);
    return true;
}

// True means an answer will be announced through TakeReady, even if it is NoText or TooLong; false
// means none will come.
bool WaylandSelections::Request(Selection selection, WindowHandle requester, std::uint32_t request,
                                std::size_t maxBytes) {
    Channel* c = (selection == Selection::Clipboard ? clipboard_ : primary_).get();
    if (!c || !transfers_) return false;
    // Even an answer known at once goes through the store and the wake, so the caller has one path
    // for all of them.
    const auto answerHere = [&](SelectionText text) {
        answers_.Store(requester, request, std::move(text));
        wake_();
        return true;
    };
    // Our own offer, while it is the selection: no need to ask the compositor.
    if (c->source) {
        // The limit counts UTF-8 bytes and is inclusive: with maxBytes 10, a text of 10 passes and
        // one of 11 is TooLong.
        if (c->ownText.size() > maxBytes) return answerHere({SelectionText::Outcome::TooLong, {}});
        return answerHere({SelectionText::Outcome::Text, c->ownText});
    }
    // With no current offer the search is skipped, and `end` leads to the NoText answer below.
    const auto it = c->current ? c->offers.find(c->current) : c->offers.end();
    // Stays at the first match in our order, not the offer's: for an offer of STRING, then
    // UTF8_STRING, it becomes UTF8_STRING.
    const char* type = nullptr;
    if (it != c->offers.end())
        for (const char* t : kTextTypes)
            if (!type && std::find(it->second.begin(), it->second.end(), t) != it->second.end()) type = t;
    if (!type) return answerHere({SelectionText::Outcome::NoText, {}});
    int fds[2];
    // Close-on-exec keeps a child process from inheriting the write end, which would hold back the
    // end of file.
    if (pipe2(fds, O_CLOEXEC) != 0) return answerHere({SelectionText::Outcome::NoText, {}});
    if (c->primary)
        zwp_primary_selection_offer_v1_receive(static_cast<zwp_primary_selection_offer_v1*>(c->current), type, fds[1]);
    else
        wl_data_offer_receive(static_cast<wl_data_offer*>(c->current), type, fds[1]);
    // The other client cannot begin to write until the compositor has this request, so it must not
    // linger in the buffer.
    wl_display_flush(display_);
    // libwayland sends a duplicate, so ours can go. Left open, it would keep the reader from ever
    // seeing the end of the text.
    close(fds[1]);
    transfers_->Read(fds[0], requester, request, maxBytes);
    return true;
}

std::vector<SelectionAnswers::Ready> WaylandSelections::TakeReady() {
    // Answers given on the spot come first, then those the transfers have finished.
    std::vector<SelectionAnswers::Ready> ready = answers_.TakeReady();
    if (transfers_) {
        for (PipeTransfers::Answer& a : transfers_->TakeAnswers()) {
            // Stored before it is announced, so that Take finds the text once the caller sees the
            // request in the list.
            answers_.Store(a.requester, a.request, std::move(a.text));
            for (const auto& r : answers_.TakeReady()) ready.push_back(r);
        }
    }
    return ready;
}

}  // namespace platform::wayland
