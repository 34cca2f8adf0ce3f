import { environment } from '../env';
import { RestClient } from './restClient';

/** The window's one REST client, shared by every screen. */
export const api = new RestClient(environment);
